// A station unit that reaches for a window header: the station layer's include folders do
// not have it, so this must not compile.
#include "ui/library/station_opening.h"
