# tessarc_add_test(NAME SOURCES file... LIBS lib...)
# Adds a Qt Test executable and registers it with CTest. Tests run without a display.
function(tessarc_add_test name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
    # Tests share helpers below tests/ ("support/testsupport.h").
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TESSARC_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data;TESSARC_BIN_DIR=${TESSARC_BIN_DIR}"
        TIMEOUT 300)
endfunction()

# tessarc_add_library(NAME SOURCES file... PUBLIC_LIBS lib...)
# A static library of one module; its folder is on the include path as "module/header.h".
function(tessarc_add_library name)
    cmake_parse_arguments(L "" "" "SOURCES;PUBLIC_LIBS" ${ARGN})
    add_library(${name} STATIC ${L_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${L_PUBLIC_LIBS})
endfunction()

# tessarc_add_tool(NAME SOURCE OUTPUT_DIR LIBS lib...)
# An executable of the one file SOURCE, built into OUTPUT_DIR. The benchmarks and the fuzz
# targets are made this way.
function(tessarc_add_tool name source output_dir)
    cmake_parse_arguments(E "" "" "LIBS" ${ARGN})
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE ${E_LIBS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${output_dir})
endfunction()

# tessarc_install_bin_link(NAME)
# Installs bin/NAME as a relative symbolic link to the program NAME in the application folder.
function(tessarc_install_bin_link name)
    file(RELATIVE_PATH target /${CMAKE_INSTALL_BINDIR} /${TESSARC_INSTALL_APPDIR}/${name})
    install(CODE "
        set(bindir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
        file(MAKE_DIRECTORY \"\${bindir}\")
        message(STATUS \"Installing: \${bindir}/${name} -> ${target}\")
        file(CREATE_LINK \"${target}\" \"\${bindir}/${name}\" SYMBOLIC)
    ")
endfunction()
