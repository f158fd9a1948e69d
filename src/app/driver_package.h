// What the resource archive carries as the printer driver tree
// (driver/c15/): the maker's files, the generated placeholder package of
// test builds (each file's first line begins "PLACEHOLDER"), or nothing.
// A build without the maker's files says so where the technician sees the
// version (the window title) and at the top of each install log.
#pragma once

#include "formats/resources/resource_manager.h"

namespace pos {

enum class DriverPackageContent { MakerFiles, Placeholder, None };

[[nodiscard]] DriverPackageContent driverPackageContent(const tk::ResourceManager& resources);

}  // namespace pos
