# Run by ctest after the test discovery: labels each test of the test program with the tests/
# folder whose sources define its suite, so `ctest -L physics` runs tests/physics.
cmake_policy(VERSION 3.25)  # ctest reads this with no policies set; the glob then follows no links
file(GLOB_RECURSE sources "${PRADERA_TEST_SOURCES_DIR}/*_test.cpp")
foreach(source IN LISTS sources)
  file(RELATIVE_PATH relative "${PRADERA_TEST_SOURCES_DIR}" "${source}")
  string(REGEX REPLACE "/.*" "" folder "${relative}")
  file(STRINGS "${source}" lines REGEX "^[ \t]*(TEST|TEST_F|TEST_P|TYPED_TEST)\\(")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*[A-Z_]+\\([ \t]*([A-Za-z0-9_]+).*" "\\1" suite "${line}")
    set(folder_of_${suite} "${folder}")
  endforeach()
endforeach()
foreach(test IN LISTS pradera_tests_main pradera_tests_gl)
  # Suite.Name, or Prefix/Suite.Name/N for a parameterised suite
  string(REGEX REPLACE "^([^/.]*/)?([A-Za-z0-9_]+)\\..*" "\\2" suite "${test}")
  if(DEFINED folder_of_${suite})
    set_tests_properties("${test}" PROPERTIES LABELS "${folder_of_${suite}}")
  else()
    message(WARNING "no tests/ folder defines the suite of ${test}; it has no label")
  endif()
endforeach()
