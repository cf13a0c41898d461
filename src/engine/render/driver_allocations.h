#pragma once
// Mesa (and the shader code llvmpipe compiles) allocates memory it never frees. Under the leak
// checker, calls into the driver mark their allocations as not ours. Our own long-lived GPU
// caches are freed in GlRenderer's destructor either way.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define PRADERA_DRIVER_CALLS __lsan::ScopedDisabler driverCalls
#else
#define PRADERA_DRIVER_CALLS
#endif
