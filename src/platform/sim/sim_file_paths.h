// The simulated file system's inner workings, shared by its service and its
// handles: paths as keys, the swaps a test plants, and the walk of a path
// as the 32-bit program sees it (WOW64 redirection, folder links).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/text.h"
#include "platform/sim/sim_machine.h"

namespace pos::sim::files_detail {

// Backslashes, no trailing backslash (but "C:" stays "C:").
inline std::wstring cleanPath(std::wstring_view path) {
    // Slashes become backslashes and trailing backslashes are stripped while more than two
    // characters remain, so "C:/Windows/" gives "C:\Windows" and "C:\" gives "C:".
    std::wstring p(path);
    for (auto& c : p)
        if (c == L'/') c = L'\\';
    while (p.size() > 2 && p.back() == L'\\') p.pop_back();
    if (p.size() == 3 && p[1] == L':' && p[2] == L'\\') p.pop_back();
    return p;
}

// The key form used by every lookup in the nodes map: the cleaned path, lower-cased.
inline std::wstring keyOf(std::wstring_view path) { return toLowerAscii(cleanPath(path)); }

// Everything before the last backslash: "C:\Windows\inf" gives "C:\Windows", and "C:" (no
// backslash) gives an empty string.
inline std::wstring parentOf(const std::wstring& clean) {
    const auto slash = clean.rfind(L'\\');
    return slash == std::wstring::npos ? std::wstring() : clean.substr(0, slash);
}

inline std::wstring nameOf(const std::wstring& clean) {
    const auto slash = clean.rfind(L'\\');
    return slash == std::wstring::npos ? clean : clean.substr(slash + 1);
}

inline bool isDriveRoot(const std::wstring& key) { return key.size() == 2 && key[1] == L':'; }

// Strictly below: the key must be longer and have a backslash right after the folder's key, so
// "c:\windowsold" is not below "c:\windows" and a key is not below itself.
inline bool startsWithFolder(const std::wstring& key, const std::wstring& folderKey) {
    return key.size() > folderKey.size() && key.compare(0, folderKey.size(), folderKey) == 0 &&
           key[folderKey.size()] == L'\\';
}

// Case-blind match of one name against a pattern with * and ?. "*.*"
// matches every name, as on Windows.
inline bool matches(std::wstring_view pattern, std::wstring_view name) {
    if (pattern == L"*.*" || pattern == L"*") return true;
    // Greedy match that backtracks to the last star: on a mismatch the star swallows one more
    // character of the name. For "*.inf" against "ab.inf", the star absorbs "a", then "b", and
    // then ".inf" matches literally.
    std::size_t p = 0, n = 0, star = std::wstring_view::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == L'?' || asciiLower(pattern[p]) == asciiLower(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == L'*') {
            star = p++;
            mark = n;
        } else if (star != std::wstring_view::npos) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == L'*') ++p;
    return p == pattern.size();
}

inline void applySwap(SimMachine& m, const SimSwap& swap) {
    const std::wstring clean = cleanPath(swap.path);
    const std::wstring key = toLowerAscii(clean);
    auto& nodes = m.files.nodes;
    // Drops the entries that follow the key in map order for as long as they lie below it; the
    // entry at the key itself is replaced on the last line.
    for (auto it = nodes.upper_bound(key); it != nodes.end() && startsWithFolder(it->first, key);) it = nodes.erase(it);
    // The new node is a folder exactly when it is a folder link. It is not read-only and has no
    // bytes. Its id restarts at 0, so a handle holding the old id no longer finds it.
    SimFileNode node{clean, !swap.linkTarget.empty(), false, {}};
    node.reparsePoint = !swap.linkTarget.empty();
    node.linkTarget = cleanPath(swap.linkTarget);
    node.hardLinkTo = cleanPath(swap.hardLinkTo);
    nodes[key] = std::move(node);
}

// Whether the call fails; a swap due before it happens first. The
// machine's lock is held.
inline std::optional<Win32Error> take(SimMachine& m, std::wstring_view operation, std::wstring_view subject = {}) {
    auto& swaps = m.files.swaps;
    // A swap is consumed only when the operation matches and the subject matches (or is empty),
    // and only after its skip count runs out. With skip 1, the first matching call lowers it and
    // passes, and the second applies the swap. Due swaps apply in list order.
    for (auto it = swaps.begin(); it != swaps.end();) {
        if (it->operation != operation || (!it->subject.empty() && keyOf(it->subject) != keyOf(subject)) ||
            it->skip-- > 0) {
            ++it;
            continue;
        }
        const SimSwap swap = *it;
        it = swaps.erase(it);
        applySwap(m, swap);
    }
    // The fault is checked after the swaps, so one call can both see a swap and fail.
    return m.faults.take(operation, subject);
}

class Files {
public:
    // Built anew for each call; the standard folders are still added only once per machine,
    // through the flag in the shared state.
    explicit Files(SimMachine& m) : m_(m), s_(m.files) { addStandardFolders(); }

    SimFileNode* find(const std::wstring& key) {
        auto it = s_.nodes.find(key);
        return it == s_.nodes.end() ? nullptr : &it->second;
    }
    bool folderExists(const std::wstring& key) {
        // A drive root counts as a folder though it has no node.
        if (isDriveRoot(key)) return true;
        const SimFileNode* n = find(key);
        return n && n->directory;
    }
    void addFolderTree(const std::wstring& clean) {
        // Recurses up to the drive root first, so parents exist before children; an existing node
        // at any level, even a file, is left as it is.
        if (clean.empty() || isDriveRoot(toLowerAscii(clean))) return;
        addFolderTree(parentOf(clean));
        auto& node = s_.nodes[toLowerAscii(clean)];
        if (node.path.empty()) node = SimFileNode{clean, true, false, {}};
    }
    // A path as the 32-bit program sees it on this thread, folder links on
    // the way followed (a link at the last level is the path's own).
    std::wstring redirected(std::wstring_view path) { return throughLinks(withoutLinks(path)); }
    std::wstring throughLinks(std::wstring clean) {
        // At most 32 rewrites, so a cycle of links ends instead of looping. Each pass checks the
        // path's prefixes up to each backslash, but never the whole path, and restarts after a
        // rewrite. A link "C:\A" to "D:\B" turns "C:\A\x" into "D:\B\x".
        for (int hops = 0; hops < 32; ++hops) {
            bool followed = false;
            for (std::size_t slash = clean.find(L'\\'); slash != std::wstring::npos; slash = clean.find(L'\\', slash + 1)) {
                const SimFileNode* n = find(toLowerAscii(clean.substr(0, slash)));
                if (n && n->reparsePoint && !n->linkTarget.empty()) {
                    clean = n->linkTarget + clean.substr(slash);
                    followed = true;
                    break;
                }
            }
            if (!followed) break;
        }
        return clean;
    }
    // What a second name's content is: the file it names.
    SimFileNode* content(SimFileNode* node) {
        // Only one level is resolved; a second name whose target is missing gives null.
        if (!node || node->hardLinkTo.empty()) return node;
        return find(toLowerAscii(node->hardLinkTo));
    }
    bool hasSecondName(const SimFileNode& node) {
        // True both for a second name itself and for a file that some other node names; the second
        // case scans every node.
        if (!node.hardLinkTo.empty()) return true;
        const std::wstring key = toLowerAscii(node.path);
        for (const auto& [k, n] : s_.nodes)
            if (!n.hardLinkTo.empty() && toLowerAscii(n.hardLinkTo) == key) return true;
        return false;
    }
    SimFileNode* byId(std::uint64_t id) {
        for (auto& [k, n] : s_.nodes)
            if (n.id == id) return &n;
        return nullptr;
    }
    std::wstring withoutLinks(std::wstring_view path) {
        std::wstring clean = cleanPath(path);
        // On a 32-bit OS nothing is redirected and Sysnative means nothing.
        if (!m_.os.is64Bit()) return clean;
        const std::wstring key = toLowerAscii(clean);
        const std::wstring windows = toLowerAscii(s_.windowsFolder);
        const std::wstring sysnative = windows + L"\\sysnative";
        // Sysnative always maps to system32, whatever the thread's switch:
        // "C:\Windows\Sysnative\x" gives "C:\Windows\system32\x". Lower-casing keeps lengths, so
        // offsets into the key fit the original-case path.
        if (key == sysnative || startsWithFolder(key, sysnative))
            return s_.windowsFolder + L"\\system32" + clean.substr(sysnative.size());
        const std::wstring system32 = windows + L"\\system32";
        if (key != system32 && !startsWithFolder(key, system32)) return clean;
        // A depth above zero on this thread leaves system32 as it is.
        if (const auto it = s_.redirectionOff.find(std::this_thread::get_id());
            it != s_.redirectionOff.end() && it->second > 0)
            return clean;
        // Folders the system keeps shared between the 32- and 64-bit views.
        static const wchar_t* const kExempt[] = {L"\\spool", L"\\driverstore", L"\\catroot", L"\\catroot2",
                                                 L"\\logfiles", L"\\drivers\\etc"};
        // The rest begins with a backslash. An exempt folder matches exactly or as a prefix
        // followed by a backslash, so "\drivers\etc\hosts" stays but "\drivers\x" is redirected.
        const std::wstring rest = key.substr(system32.size());
        for (const wchar_t* e : kExempt) {
            const std::wstring ex(e);
            if (rest == ex || (rest.size() > ex.size() && rest.compare(0, ex.size(), ex) == 0 && rest[ex.size()] == L'\\'))
                return clean;
        }
        // "C:\Windows\System32\a.dll" becomes "C:\Windows\SysWOW64\a.dll", keeping the rest's
        // original case.
        return s_.windowsFolder + L"\\SysWOW64" + clean.substr(system32.size());
    }
    // Keeps the spooler's view of its driver directories in step.
    void noteDriverFile(const std::wstring& clean, bool present) {
        const std::wstring parent = toLowerAscii(parentOf(clean));
        // Every environment whose directory is the file's parent gets its lower-cased name added
        // or removed.
        for (auto& env : m_.spooler.environments) {
            if (keyOf(env.directory) != parent) continue;
            if (present)
                env.files.insert(toLowerAscii(nameOf(clean)));
            else
                env.files.erase(toLowerAscii(nameOf(clean)));
        }
    }

    SimFilesState& state() { return s_; }

private:
    void addStandardFolders() {
        // Set before adding the folders, so the addFolderTree calls made by this function cannot
        // add them a second time.
        if (s_.standardFoldersAdded) return;
        s_.standardFoldersAdded = true;
        addFolderTree(s_.windowsFolder + L"\\system32\\spool\\drivers");
        if (m_.os.is64Bit()) addFolderTree(s_.windowsFolder + L"\\SysWOW64");
        for (const auto& env : m_.spooler.environments) addFolderTree(cleanPath(env.directory));
        addFolderTree(L"C:\\Program Files");
        if (m_.os.is64Bit()) addFolderTree(L"C:\\Program Files (x86)");
        addFolderTree(L"C:\\ProgramData");
    }

    SimMachine& m_;
    SimFilesState& s_;
};

}  // namespace pos::sim::files_detail
