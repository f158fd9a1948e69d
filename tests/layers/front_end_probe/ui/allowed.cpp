// A page that includes only what the entry hands the front ends.
#include "platform/session.h"
