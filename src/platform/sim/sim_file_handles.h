// A folder of the simulated machine held by a handle (see OpenFolder).
#pragma once

#include <cstdint>
#include <string>

#include "platform/file_system.h"
#include "platform/sim/sim_handles.h"

namespace pos::sim {

class SimMachine;

// Held by its node's id, whatever happens to its path; id 0 is a drive's
// root, which has no node.
class SimOpenFolder final : public OpenFolder {
public:
    SimOpenFolder(SimMachine& m, std::uint64_t id, std::wstring path);

    const std::wstring& path() const noexcept override { return shown_; }
    Result<std::vector<FileEntry>> list() override;
    Win32Error openFolder(std::wstring_view name, std::unique_ptr<OpenFolder>& out) override;
    Win32Error createFolder(std::wstring_view name, FolderProtection protection,
                            std::unique_ptr<OpenFolder>& out) override;
    Win32Error createNewFile(std::wstring_view stem, std::unique_ptr<NewFile>& out) override;
    Win32Error openAppendFile(std::wstring_view name, AppendOpen how, std::unique_ptr<AppendFile>& out) override;
    Win32Error renameEntry(std::wstring_view from, std::wstring_view to) override;
    Win32Error deleteEntry(std::wstring_view name) override;
    Result<bool> onlyAdministratorsCanWrite() override;

private:
    // The folder as it is now.
    struct Self {
        std::wstring path;
        bool adminOnly = true;
        bool usersMayRead = true;
    };
    // The call's failure, if any (a swap or fault due before it happens
    // first); else the folder now. The machine's lock is held.
    Win32Error enter(std::wstring_view operation, Self& self, std::wstring_view name = {});

    SimMachine& m_;
    std::uint64_t id_;
    std::wstring path_;   // as opened, without a trailing backslash
    std::wstring shown_;  // "C:\" for a drive's root
    SimHandleCount count_;
};

}  // namespace pos::sim
