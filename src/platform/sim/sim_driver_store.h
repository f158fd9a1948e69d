// The driver store's folders on the simulated disk, kept in step with the
// spooler's packages: a package's INF path
// ("C:\Windows\System32\DriverStore\FileRepository\x.inf_amd64_1a2b\x.inf")
// is a folder with the INF file in it while the package is in the store,
// as a listing of the store on a real system shows it. The machine's lock
// is held or taken.
#pragma once

#include <string_view>

namespace pos::sim {

class SimMachine;

void addStorePackage(SimMachine& m, std::wstring_view infPath);
// Takes the package's folder off the disk with what is in it.
void removeStorePackage(SimMachine& m, std::wstring_view infPath);

}  // namespace pos::sim
