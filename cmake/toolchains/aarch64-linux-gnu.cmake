# 64-bit ARM Linux with Debian's cross compiler (crossbuild-essential-arm64) and the arm64
# libraries installed through multiarch (libsdl2-dev:arm64 ...), which live beside the host's
# under /usr/lib/aarch64-linux-gnu. Header-only libraries (GLM, nlohmann-json) are shared.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for the arm64 libraries")

# Multiarch keeps the target's libraries in the host's tree (found through the library
# architecture above); never pick up the host's own x86-64 ones.
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /lib/x86_64-linux-gnu)

# Test discovery and every test that runs a built program go through user-mode emulation. The
# loader and C library are the multiarch ones (libc6:arm64, pulled in by the -dev packages), not
# the cross toolchain's copy under /usr/aarch64-linux-gnu: that older loader would find the newer
# multiarch libc.so.6 through the shared ld.so.cache, and the mismatched pair hangs at the first
# thread.
find_program(PRADERA_QEMU qemu-aarch64)
if(PRADERA_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PRADERA_QEMU} -L /)
endif()
