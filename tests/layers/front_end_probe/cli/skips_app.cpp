// A command that reaches past app to the spooler and the machine.
#include "spooler/spooler_service.h"

int probe(pos::AppContext& c) { return c.platform().spoolerService ? 1 : 0; }
