# The build-time generators (font converter, start-up pictures) run on this
# machine: they are built natively in a folder of their own, before the browser
# build compiles what they write.
include(ExternalProject)
set(ZUV_HOST_DIR ${CMAKE_BINARY_DIR}/host)
set(ZUV_FONTS_CPP ${ZUV_HOST_DIR}/generated/fonts_data.cpp)
set(ZUV_PICTURES ${ZUV_HOST_DIR}/ZUVEN.PIC ${ZUV_HOST_DIR}/KOLIX.PIC ${ZUV_HOST_DIR}/DFP.PIC)
ExternalProject_Add(host_generators
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${ZUV_HOST_DIR}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DZUV_TESTS=OFF
  BUILD_COMMAND ${CMAKE_COMMAND} --build . --target fonts pictures
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${ZUV_FONTS_CPP} ${ZUV_PICTURES})
set_source_files_properties(${ZUV_FONTS_CPP} PROPERTIES GENERATED TRUE)
