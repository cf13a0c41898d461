// The Ogg Vorbis decoder, for platforms without Debian's libstb.
#include <stb_vorbis.h>
