# The fan helper: its code (all but its main) as a library for its tests, and the daemon itself
# for the tests that start it.
file(GLOB FANHELPER_LIB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/FanHelper/*.cpp ${CMAKE_SOURCE_DIR}/FanHelper/*.h)
list(FILTER FANHELPER_LIB_SOURCES EXCLUDE REGEX "FanHelper/main\\.cpp$")
add_library(rurodida_fanhelper STATIC ${FANHELPER_LIB_SOURCES})
target_link_libraries(rurodida_fanhelper PUBLIC rurodida_core)

file(GLOB FANHELPER_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Tests/FanHelper*Test.cpp)
foreach(src IN LISTS FANHELPER_TESTS)
  get_filename_component(name ${src} NAME_WE)
  target_link_libraries(${name} PRIVATE rurodida_fanhelper)
endforeach()

# The tests that start the built helper have its path compiled in, so that the discovered tests
# need no environment of their own.
foreach(name FanHelperDaemonTest FanHelperLogindTest)
  if(TARGET ${name})
    add_dependencies(${name} RurodidaFanHelper)
    target_compile_definitions(${name} PRIVATE RURODIDA_FANHELPER_EXE="$<TARGET_FILE:RurodidaFanHelper>")
  endif()
endforeach()
