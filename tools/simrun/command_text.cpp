// simrun text ID: a text as the program shows it in a language.
#include <cstdio>

#include "base/text.h"
#include "simrun_support.h"

namespace pos::simrun {

namespace {

// Exactly one positional argument, the text id, is required; --lang defaults to 1033 and accepts
// only the exact strings 2052 or 1033, so a value such as "1033x" is rejected before std::stoul
// sees it.
int runText(const Args& args) {
    if (args.positional.size() != 1) {
        std::fprintf(stderr, "simrun text: give exactly one text id\n");
        return 2;
    }
    unsigned lang = 1033;
    if (const auto l = args.get("lang")) {
        if (*l != "2052" && *l != "1033") {
            std::fprintf(stderr, "simrun text: --lang must be 2052 or 1033\n");
            return 2;
        }
        lang = static_cast<unsigned>(std::stoul(*l));
    }
    tk::ResourceManager resources;
    // A language file that fails to load only warns: the command still prints what getText returns
    // and exits 0.
    if (!loadSkinLanguage(resources, lang)) {
        std::fprintf(stderr, "simrun text: the language file could not be loaded; ids show bare\n");
    }
    printLine(resources.getText(utf8ToWide(args.positional[0])));
    return 0;
}

const CommandRegistration kText{{"text", "a text as the program shows it", "simrun text ID [--lang 2052|1033]",
                                 runText, {"lang"}}};

}  // namespace
}  // namespace pos::simrun
