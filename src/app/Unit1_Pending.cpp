// Handlers wired to their controls whose features are not built yet. Each
// does nothing; a feature deletes its definition here when it adds its own.
#include "app/Unit1.h"

