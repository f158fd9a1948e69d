/*
 * Module resources and COM initialization of the simulated machine, each call made under the
 * machine's mutex. Resources are found in the machine's list by id and by type, ignoring case. The
 * COM calls only count how often each was made, and CoInitialize can also fail through an injected
 * fault.
 */
#include "base/text.h"
#include "platform/sim/sim_basic_services.h"
#include "platform/sim/sim_machine.h"

namespace pos::sim {

Result<std::span<const std::uint8_t>> SimModuleResources::load(int id, std::wstring_view type) {
    using R = Result<std::span<const std::uint8_t>>;
    std::lock_guard lock(m_.mutex);
    if (auto e = m_.faults.take(L"LoadResource", type)) return R::failure(*e);
    for (const auto& r : m_.resources) {
        if (r.id == id && equalsNoCase(r.type, type))
            return R::success(std::span<const std::uint8_t>(r.bytes.data(), r.bytes.size()));
    }
    // A known type without the id gives a name-not-found error; an unknown type gives
    // type-not-found.
    for (const auto& r : m_.resources)
        if (equalsNoCase(r.type, type)) return R::failure(err::kResourceNameNotFound);
    return R::failure(err::kResourceTypeNotFound);
}

std::wstring SimModuleResources::programFolder() {
    std::lock_guard lock(m_.mutex);
    return m_.os.programFolder;
}

bool SimComRuntime::coInitialize() noexcept {
    std::lock_guard lock(m_.mutex);
    // Counted before the fault check, so a failed call is counted too.
    ++m_.com.coInitializeCalls;
    return !m_.faults.take(L"CoInitialize");
}

void SimComRuntime::oleInitialize() noexcept {
    std::lock_guard lock(m_.mutex);
    ++m_.com.oleInitializeCalls;
}

void SimComRuntime::oleUninitialize() noexcept {
    std::lock_guard lock(m_.mutex);
    ++m_.com.oleUninitializeCalls;
}

void SimComRuntime::coUninitialize() noexcept {
    std::lock_guard lock(m_.mutex);
    ++m_.com.coUninitializeCalls;
}

}  // namespace pos::sim
