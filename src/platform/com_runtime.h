// COM and OLE start-up and shut-down of the main thread.
#pragma once

namespace pos {

class ComRuntime {
public:
    virtual ~ComRuntime() = default;
    // CoInitialize(null): false when it fails.
    virtual bool coInitialize() noexcept = 0;
    // OleInitialize(null); its result does not matter to the program.
    virtual void oleInitialize() noexcept = 0;
    virtual void oleUninitialize() noexcept = 0;
    virtual void coUninitialize() noexcept = 0;
};

}  // namespace pos
