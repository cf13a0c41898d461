// Toro_objetivo is all in its header; this file keeps one file pair per component.
#include "driving/toro_objetivo.h"
