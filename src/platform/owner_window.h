// The window that owns what the system opens for the program (a shell
// program's error boxes, the print UI's dialogs, the device installer's
// windows): its native handle and nothing else. The subsystems pass it on
// to the platform and never use it themselves; the layers that hold the
// program's windows (app, ui) make it from theirs.
#pragma once

namespace pos {

struct OwnerWindow {
    void* native = nullptr;  // an HWND on Windows; null: no owner

    explicit operator bool() const noexcept { return native != nullptr; }
    friend bool operator==(OwnerWindow a, OwnerWindow b) noexcept { return a.native == b.native; }
};

}  // namespace pos
