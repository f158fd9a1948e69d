// Resources of the program's own module.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/win32_error.h"

namespace pos {

class ModuleResources {
public:
    virtual ~ModuleResources() = default;
    // FindResourceW + LoadResource + SizeofResource + LockResource of a
    // resource with a numeric id and a named type. The bytes stay valid for the
    // life of the process. A resource that is missing or can't be loaded is an
    // error; an empty one is returned as an empty span.
    virtual Result<std::span<const std::uint8_t>> load(int id, std::wstring_view type) = 0;
    // The folder of the program file, with a trailing backslash.
    virtual std::wstring programFolder() = 0;
};

}  // namespace pos
