#pragma once

// The application's picture slots. Their numbers are shared by every part that draws or
// replaces a slot picture.
enum Slot : int {
    HumanPieceImage = 0,
    GlossImage,
    ComputerPieceImage,
    BackgroundImage,
    GrIcon,
    SyIcon,
    SnIcon,
    ArrowLeftImage,
    ArrowRightImage,
    ArrowLeftHoverImage,
    ArrowRightHoverImage,
    FieldImage,
    LostImage,
    DrawImage,
    WinImage,
    SlotCount
};
