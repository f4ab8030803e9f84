# The package step of the tests: the Debian package of the build in BUILD_DIR, made by
# CPACK into OUTPUT, which is emptied first.
#   cmake -DCPACK=... -DBUILD_DIR=... -DOUTPUT=... -P build_package.cmake
file(REMOVE_RECURSE "${OUTPUT}")
file(MAKE_DIRECTORY "${OUTPUT}")
execute_process(
  COMMAND "${CPACK}" -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -B "${OUTPUT}"
  WORKING_DIRECTORY "${BUILD_DIR}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cpack -G DEB failed (${result})")
endif()
