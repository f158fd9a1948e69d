// The machine's state as one stable text, for comparing two machines: what
// is there, not how it came to be. No call counts, ticks, dates or times
// (a folder moved aside under a time-stamped name shows the stamp as
// "<time>"); lists sorted, so the order things were made in does not show.
//
//   printer "NAME" driver "D" port "P" [default]
//   driver "NAME" [ENVIRONMENT] version 3 inf "..." files a.dll b.pcd ...
//   package "INF"
//   monitor "NAME" dll "D"
//   port "NAME" monitor "M" [address A:P]
//   service NAME running|stopped|startpending|stoppending
//   folder PATH / file PATH bytes N hash H / file PATH (a log)
//       the files and folders below the program's folders (its folder under
//       the program-files folders and under ProgramData, the old fallback
//       C:\Corvalen), the spooler's driver directories and the driver store
//   certificate STORE: FILE
//   registry key PATH / value NAME = DATA   (the program's own keys)
//   lock free | lock held NAME
//
// A log file's content is the history of the runs, so only its name shows.
#pragma once

#include <string>
#include <vector>

namespace pos::sim {

class SimMachine;

[[nodiscard]] std::vector<std::wstring> describeMachineState(SimMachine& machine);

}  // namespace pos::sim
