// Loads the start language into the text table.
#pragma once

#include "app/app_context.h"

namespace pos {

// Chooses the start language (AppContext::defaultLanguage) and loads its
// file. A missing or damaged file leaves the table as it was, so the bare
// ids show. Returns whether the file loaded.
bool loadStartLanguage(AppContext& context);

}  // namespace pos
