# The program in a browser: the platform and the program's floors compiled to
# WebAssembly, the page's front-end over them, and the import and open code of
# the batch commands for files dropped onto the page.

# stb_image is a header of this machine's; only it is taken from there, as the
# browser build must not see the machine's other headers.
find_file(ZUV_STB_IMAGE stb/stb_image.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
configure_file(${ZUV_STB_IMAGE} ${CMAKE_BINARY_DIR}/stb/stb/stb_image.h COPYONLY)

set(ZUV_WEB_BATCH_SOURCES
  arguments.cpp import.cpp open.cpp image_decoder.cpp bmp_rle_decoder.cpp image_to_canvas.cpp
  stb_image_decoder.c ansi_reader.cpp sauce.cpp picture_files.cpp file_kinds.cpp outputs.cpp)
list(TRANSFORM ZUV_WEB_BATCH_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/src/frontend/batch/)
add_library(zuv_batch STATIC ${ZUV_WEB_BATCH_SOURCES})
target_include_directories(zuv_batch PRIVATE ${CMAKE_BINARY_DIR}/stb)
target_link_libraries(zuv_batch PUBLIC zuv_ansi zuv_command_line)
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/frontend/batch/stb_image_decoder.c
                            PROPERTIES COMPILE_OPTIONS "-w")

add_library(zuv_web_rules STATIC src/frontend/web/key_translator.cpp src/frontend/web/uploads.cpp)
target_link_libraries(zuv_web_rules PUBLIC zuv_batch)

# The window's pacer holds the emulated clock to real time here too.
add_library(zuv_web_front OBJECT src/frontend/web/web_main.cpp src/frontend/web/web_host.cpp
                                 src/frontend/sdl/pacer.cpp)
target_link_libraries(zuv_web_front PUBLIC zuv_session zuv_web_rules)
add_dependencies(zuv_web_front host_generators)

# Only the functions that can be on the stack when the host sleeps can be made
# able to stop and go on again (most of the module's size otherwise). They are
# read from the program linked once more, plainly and with its names. A function
# the reading misses crashes the page when the host sleeps under it; the browser
# tests go through every command to show that none is missed, and turning the
# option off instruments everything.
option(ZUV_WEB_SLEEP_LIST "Instrument only the functions found to reach a sleep" ON)
if(ZUV_WEB_SLEEP_LIST)
  add_executable(zuvenator-calls $<TARGET_OBJECTS:zuv_web_front>)
  target_link_libraries(zuvenator-calls PRIVATE zuv_session zuv_web_rules)
  set_target_properties(zuvenator-calls PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/calls)
  target_link_options(zuvenator-calls PRIVATE
    -O0 --profiling-funcs -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH -sFORCE_FILESYSTEM -lidbfs.js
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free)
  find_program(ZUV_WASM_DIS wasm-dis REQUIRED)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(ZUV_SLEEPING ${CMAKE_BINARY_DIR}/calls/sleeping.txt)
  # The host's sleep, and the runtime's: a file synced waits for the browser's storage.
  set(ZUV_SLEEPS zuv_page_wait,fd_sync,__wasi_fd_sync,emscripten_sleep)
  add_custom_command(
    OUTPUT ${ZUV_SLEEPING}
    COMMAND ${ZUV_WASM_DIS} ${CMAKE_BINARY_DIR}/calls/zuvenator-calls.wasm -o ${CMAKE_BINARY_DIR}/calls/calls.wat
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/sleeping_functions.py
            ${CMAKE_BINARY_DIR}/calls/calls.wat ${ZUV_SLEEPS} ${ZUV_SLEEPING}
    DEPENDS zuvenator-calls ${CMAKE_SOURCE_DIR}/scripts/sleeping_functions.py
    COMMENT "Finding the functions that can be on the stack when the host sleeps")
  add_custom_target(sleeping_functions DEPENDS ${ZUV_SLEEPING})
endif()

add_executable(zuvenator-web $<TARGET_OBJECTS:zuv_web_front>)
target_link_libraries(zuvenator-web PRIVATE zuv_session zuv_web_rules)
set(ZUV_SITE ${CMAKE_BINARY_DIR}/site)
set_target_properties(zuvenator-web PROPERTIES OUTPUT_NAME zuvenator RUNTIME_OUTPUT_DIRECTORY ${ZUV_SITE})
# The start-up pictures are fetched beside the module (zuvenator.data), not
# carried inside it: the module stays code, and both load at once.
set(ZUV_PRELOADED_PICTURES "")
foreach(picture ${ZUV_PICTURES})
  get_filename_component(name ${picture} NAME)
  list(APPEND ZUV_PRELOADED_PICTURES "--preload-file=${picture}@/pictures/${name}")
endforeach()
target_link_options(zuvenator-web PRIVATE
  # The program's loops block as they always have; the page gets its turn
  # whenever the host sleeps.
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=262144 -sASYNCIFY_IMPORTS=[zuv_page_wait]
  -sENVIRONMENT=web -sMODULARIZE -sEXPORT_ES6 -sEXPORT_NAME=createZuvenator
  -sALLOW_MEMORY_GROWTH -sINITIAL_MEMORY=33554432 -sTOTAL_STACK=1048576
  -sFORCE_FILESYSTEM -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,UTF8ToString,stringToUTF8,lengthBytesUTF8,addRunDependency,removeRunDependency
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  ${ZUV_PRELOADED_PICTURES})
if(ZUV_WEB_SLEEP_LIST)
  add_dependencies(zuvenator-web sleeping_functions)
  target_link_options(zuvenator-web PRIVATE -sASYNCIFY_ONLY=@${ZUV_SLEEPING})
  set_property(TARGET zuvenator-web APPEND PROPERTY LINK_DEPENDS ${ZUV_SLEEPING})
endif()
set_property(TARGET zuvenator-web APPEND PROPERTY LINK_DEPENDS ${ZUV_PICTURES})

# The page itself.
foreach(file index.html page.js)
  add_custom_command(
    OUTPUT ${ZUV_SITE}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/src/frontend/web/site/${file} ${ZUV_SITE}/${file}
    DEPENDS ${CMAKE_SOURCE_DIR}/src/frontend/web/site/${file})
  list(APPEND ZUV_SITE_FILES ${ZUV_SITE}/${file})
endforeach()
add_custom_target(site ALL DEPENDS ${ZUV_SITE_FILES} zuvenator-web)

# emscripten's optimiser runs under node and needs Debian's acorn.
set(ZUV_NODE_PATH /usr/share/nodejs CACHE PATH "Where node finds acorn for emscripten's optimiser")
foreach(target zuvenator-web zuvenator-calls)
  if(TARGET ${target})
    set_property(TARGET ${target} PROPERTY RULE_LAUNCH_LINK
                 "${CMAKE_COMMAND} -E env NODE_PATH=${ZUV_NODE_PATH}")
  endif()
endforeach()
