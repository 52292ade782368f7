#pragma once

#include <csignal>
#include <sys/resource.h>

// While it lives, the disk takes this many bytes of a file and no more, as a full disk does:
// a file size limit, with its signal ignored so that the write past it fails instead.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        if (getrlimit(RLIMIT_FSIZE, &before_) != 0) return;
        handler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = before_;
        limit.rlim_cur = bytes;
        set_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() { lift(); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool set() const { return set_; }
    void lift() {
        if (!set_) return;
        setrlimit(RLIMIT_FSIZE, &before_);
        signal(SIGXFSZ, handler_);
        set_ = false;
    }

  private:
    rlimit before_{};
    sighandler_t handler_ = SIG_DFL;
    bool set_ = false;
};
