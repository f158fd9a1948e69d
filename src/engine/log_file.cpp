#include "engine/log_file.h"

#include "base/text.h"
#include "engine/package_folder.h"

namespace pos {
namespace {

constexpr std::uint8_t kUtf8Bom[] = {0xEF, 0xBB, 0xBF};

// "(1801)": a Win32 error code as the log's reasons end.
bool isErrorCode(std::wstring_view line) {
    if (line.size() < 3 || line.front() != L'(' || line.back() != L')') return false;
    for (const wchar_t c : line.substr(1, line.size() - 2))
        if (c < L'0' || c > L'9') return false;
    return true;
}

bool isDriveLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

// A name the system takes for a device whatever folder it stands in:
// "CON", "nul.txt", "COM1 .log", "LPT\u00B9".
bool isDeviceName(std::wstring_view name) {
    std::wstring_view stem = name.substr(0, name.find(L'.'));
    while (!stem.empty() && stem.back() == L' ') stem.remove_suffix(1);
    const std::wstring lower = toLowerAscii(std::wstring(stem));
    for (const wchar_t* device : {L"con", L"prn", L"aux", L"nul", L"conin$", L"conout$"})
        if (lower == device) return true;
    if (lower.size() != 4 || (lower.compare(0, 3, L"com") != 0 && lower.compare(0, 3, L"lpt") != 0)) return false;
    const wchar_t digit = lower[3];
    return (digit >= L'1' && digit <= L'9') || digit == L'\u00B9' || digit == L'\u00B2' || digit == L'\u00B3';
}

}  // namespace

LogPathProblem logPathProblem(std::wstring_view path) {
    std::size_t from = 0;
    int needed = 1;  // a file on a drive; on a share, server and share come first
    if (path.size() > 3 && isDriveLetter(path[0]) && path[1] == L':' && path[2] == L'\\') {
        from = 3;
    } else if (path.size() > 2 && path[0] == L'\\' && path[1] == L'\\' && path[2] != L'?' && path[2] != L'.') {
        from = 2;
        needed = 3;
    } else {
        return LogPathProblem::NotFullPath;
    }
    int levels = 0;
    while (from <= path.size()) {
        std::size_t end = path.find(L'\\', from);
        if (end == std::wstring_view::npos) end = path.size();
        const std::wstring_view part = path.substr(from, end - from);
        if (part.empty() || part == L"." || part == L"..") return LogPathProblem::NotFullPath;
        if (part.find(L':') != std::wstring_view::npos) return LogPathProblem::Stream;
        for (const wchar_t c : part)
            if (c < 32 || std::wstring_view(L"<>\"/|?*").find(c) != std::wstring_view::npos)
                return LogPathProblem::NotFullPath;
        // The system drops these when it opens the file, so the name checked
        // would not be the name written.
        if (part.back() == L'.' || part.back() == L' ') return LogPathProblem::TrailingDotOrBlank;
        if (isDeviceName(part)) return LogPathProblem::DeviceName;
        ++levels;
        from = end + 1;
    }
    return levels >= needed ? LogPathProblem::None : LogPathProblem::NotFullPath;
}

bool isPlainFullPath(std::wstring_view path) { return logPathProblem(path) == LogPathProblem::None; }

std::wstring logFilePrefix(const LocalTime& t, bool red) {
    return zeroPadded(t.year, 4) + L"-" + zeroPadded(t.month, 2) + L"-" + zeroPadded(t.day, 2) + L" " +
           zeroPadded(t.hour, 2) + L":" + zeroPadded(t.minute, 2) + L":" + zeroPadded(t.second, 2) + L"." +
           zeroPadded(t.milliseconds, 3) + (red ? L" ERROR " : L" INFO  ");
}

std::vector<std::wstring> logFileLines(std::wstring_view text) {
    // Trailing line ends are dropped; each line of the text is a line.
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r')) text.remove_suffix(1);
    std::vector<std::wstring> lines;
    std::size_t from = 0;
    do {
        std::size_t end = text.find(L'\n', from);
        if (end == std::wstring_view::npos) end = text.size();
        std::wstring_view line = text.substr(from, end - from);
        if (!line.empty() && line.back() == L'\r') line.remove_suffix(1);
        // The system's message ends in its own line break before "(code)":
        // the code stays on the message's line.
        if (isErrorCode(line) && !lines.empty()) lines.back() += line;
        else lines.emplace_back(line);
        from = end + 1;
    } while (from <= text.size());
    return lines;
}

std::wstring sideLogName(std::wstring_view name, const LocalTime& t, int attempt) {
    const std::size_t dot = name.rfind(L'.');
    const std::wstring_view stem = dot == std::wstring_view::npos || dot == 0 ? name : name.substr(0, dot);
    const std::wstring_view extension = stem.size() == name.size() ? std::wstring_view() : name.substr(dot);
    std::wstring out = std::wstring(stem) + L"-" + zeroPadded(t.year, 4) + zeroPadded(t.month, 2) +
                       zeroPadded(t.day, 2) + L"-" + zeroPadded(t.hour, 2) + zeroPadded(t.minute, 2) +
                       zeroPadded(t.second, 2);
    if (attempt > 0) out += L"-" + std::to_wstring(attempt + 1);
    return out + std::wstring(extension);
}

LogFile::LogFile(FileSystem& files, Clock& clock, std::wstring path) : clock_(clock), path_(std::move(path)) {
    const FolderAndName where = splitFolderAndName(path_);
    std::unique_ptr<OpenFolder> folder;
    firstError_ = where.name.empty() ? err::kInvalidParameter
                                     : openFolderPath(files, where.folder, MissingLevels::Fail, folder);
    if (firstError_ != err::kSuccess) return;
    firstError_ = folder->openAppendFile(where.name, AppendOpen::OpenOrCreate, file_);
    if (firstError_ != err::kSharingViolation) return;
    // Another process holds the file without sharing it: the run's lines go
    // to a new file beside it rather than nowhere.
    const LocalTime now = clock_.localTime();
    for (int attempt = 0; attempt < 10; ++attempt) {
        const std::wstring name = sideLogName(where.name, now, attempt);
        const Win32Error e = folder->openAppendFile(name, AppendOpen::CreateNew, file_);
        if (e == err::kFileExists || e == err::kAlreadyExists) continue;
        if (e != err::kSuccess) return;  // the first error stays the held file's
        held_ = path_;
        path_ = folder->path() + (folder->path().back() == L'\\' ? L"" : L"\\") + name;
        firstError_ = err::kSuccess;
        return;
    }
}

Result<std::vector<std::uint8_t>> LogFile::readBack() {
    std::lock_guard lock(mutex_);
    if (!file_) return Result<std::vector<std::uint8_t>>::failure(firstError_ ? firstError_ : err::kInvalidHandle);
    return file_->readAll();
}

void LogFile::write(std::wstring_view text, bool red) {
    const std::wstring prefix = logFilePrefix(clock_.localTime(), red);
    // Every line gets the prefix, so every line can be found by its flag.
    std::wstring out;
    for (const std::wstring& line : logFileLines(text)) out += prefix + line + L"\r\n";
    const std::string bytes = wideToUtf8(out);
    const std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    std::lock_guard lock(mutex_);
    if (!file_) return;
    const Win32Error e = file_->append(span, kUtf8Bom);
    if (e != err::kSuccess && firstError_ == err::kSuccess) firstError_ = e;
}

std::unique_ptr<TraceCopy> traceIntoLogFile(std::shared_ptr<LogFile> file) {
    if (!file) return nullptr;
    return std::make_unique<TraceCopy>([file = std::move(file)](std::wstring_view line) {
        // A line traced while this thread writes the file (by the file's own
        // calls) is dropped rather than waiting for itself.
        thread_local bool writing = false;
        if (writing) return;
        writing = true;
        try {
            file->write(L"trace: " + std::wstring(line), false);
        } catch (...) {
        }
        writing = false;
    });
}

Win32Error LogFile::firstError() const {
    std::lock_guard lock(mutex_);
    return firstError_;
}

PreparedLogFile prepareDefaultLogFile(Session& session, FileSystem& files, Clock& clock) {
    PreparedLogFile out;
    const auto base = session.programDataFolder();
    if (!base.ok()) {
        out.error = base.error;
        return out;
    }
    // The maker's folder must be one only administrators can change: whoever
    // else could would rename the installer's folder below it at will.
    std::wstring folder = base.value + L"\\" + std::wstring(kLogFolder);
    PreparedFolder prepared = prepareProtectedFolder(files, clock, base.value, folder, SharedLevels::AdministratorsOnly,
                                                     FolderProtection::AdministratorsOnly);
    if (!prepared.ready && !prepared.refusedLevel.empty()) {
        out.makerFolderSkipped = prepared.refusedLevel;
        folder = base.value + L"\\" + std::wstring(kLogFolderAlone);
        prepared = prepareProtectedFolder(files, clock, base.value, folder, SharedLevels::AdministratorsOnly,
                                          FolderProtection::AdministratorsOnly);
    }
    out.movedAside = std::move(prepared.movedAside);
    if (!prepared.ready) {
        out.error = prepared.error;
        return out;
    }
    out.path = folder + L"\\" + std::wstring(kLogFileName);
    return out;
}

PreparedLogFile prepareGivenLogFile(FileSystem& files, std::wstring_view path) {
    PreparedLogFile out;
    if (!isPlainFullPath(path)) {
        out.error = err::kInvalidParameter;
        return out;
    }
    // Every level up to the file's folder, through the handle of the one
    // above: a link is refused, a missing folder is created.
    std::unique_ptr<OpenFolder> folder;
    out.error = openFolderPath(files, splitFolderAndName(path).folder, MissingLevels::Create, folder);
    if (out.error == err::kSuccess) out.path = std::wstring(path);
    return out;
}

}  // namespace pos
