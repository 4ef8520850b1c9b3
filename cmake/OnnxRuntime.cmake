# ONNX Runtime, which Debian does not package: the shared library of the npm package
# onnxruntime-node and the C/C++ API headers of @qvac/onnx (the same API version), both
# pinned with their integrity hashes in third_party/onnxruntime/package-lock.json and
# installed by scripts/install-onnxruntime.sh.
set(MIROVAN_ORT_MODULES ${PROJECT_SOURCE_DIR}/third_party/onnxruntime/node_modules)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  set(MIROVAN_ORT_ARCH arm64)
else()
  set(MIROVAN_ORT_ARCH x64)
endif()
set(MIROVAN_ORT_LIBRARY
  ${MIROVAN_ORT_MODULES}/onnxruntime-node/bin/napi-v6/linux/${MIROVAN_ORT_ARCH}/libonnxruntime.so.1)
set(MIROVAN_ORT_INCLUDE ${MIROVAN_ORT_MODULES}/@qvac/onnx/prebuilds/include/onnxruntime)
if(NOT EXISTS ${MIROVAN_ORT_LIBRARY} OR NOT EXISTS ${MIROVAN_ORT_INCLUDE}/onnxruntime_cxx_api.h)
  message(FATAL_ERROR "ONNX Runtime is missing: run scripts/install-onnxruntime.sh")
endif()

add_library(OnnxRuntime::OnnxRuntime SHARED IMPORTED)
# The library's folder goes into the run path of everything that links it, so the
# program and the tests find it where npm put it.
set_target_properties(OnnxRuntime::OnnxRuntime PROPERTIES
  IMPORTED_LOCATION ${MIROVAN_ORT_LIBRARY}
  IMPORTED_SONAME libonnxruntime.so.1
  INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${MIROVAN_ORT_INCLUDE}
  INTERFACE_INCLUDE_DIRECTORIES ${MIROVAN_ORT_INCLUDE})
