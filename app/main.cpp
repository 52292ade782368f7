#include "app/game_app.h"
#include "platform/backend.h"

int main() {
    installBackend(&systemBackend());
    // Module-level in effect: built here, once the backend is in place, and destroyed by
    // the exit, which releases the slot images.
    static GameApp app;
    runMainLoop(app);
    exitProgram(0);
}
