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

# The daemon tests start the built helper; its path is compiled in so that the discovered tests
# need no environment of their own.
if(TARGET FanHelperDaemonTest)
  add_dependencies(FanHelperDaemonTest RurodidaFanHelper)
  target_compile_definitions(FanHelperDaemonTest PRIVATE
    RURODIDA_FANHELPER_EXE="$<TARGET_FILE:RurodidaFanHelper>")
endif()
