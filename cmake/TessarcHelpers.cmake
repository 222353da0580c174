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

# tessarc_add_library(NAME [MODULE module] [HEADERS file...] [SOURCES file...]
#                     [PUBLIC_LIBS lib...] [PRIVATE_LIBS lib...])
# A static library of one module (an interface library when it has no sources). Its headers,
# and only those, are found by its users as "module/header.h": the build makes an include tree
# of the library's own (build/include/NAME/module/, one link per header), so a library sees the
# headers of the libraries it links and none other. MODULE defaults to the folder's name;
# HEADERS to every header of the folder that no library of the folder made before it claimed.
# PUBLIC_LIBS are the libraries its headers use, PRIVATE_LIBS those only its sources use.
function(tessarc_add_library name)
    cmake_parse_arguments(L "" "MODULE" "SOURCES;HEADERS;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
    if(NOT L_MODULE)
        get_filename_component(L_MODULE ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    endif()
    get_directory_property(claimed TESSARC_CLAIMED_HEADERS)
    if(NOT L_HEADERS)
        # A header added later makes the build configure again and find it.
        file(GLOB L_HEADERS CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
             ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
        if(claimed)
            list(REMOVE_ITEM L_HEADERS ${claimed})
        endif()
    endif()
    set_property(DIRECTORY APPEND PROPERTY TESSARC_CLAIMED_HEADERS ${L_HEADERS})
    tessarc_include_tree(${name} ${L_MODULE} ${L_HEADERS})
    set(root ${CMAKE_BINARY_DIR}/include/${name})
    if(L_SOURCES)
        add_library(${name} STATIC ${L_SOURCES})
        target_include_directories(${name} PUBLIC ${root})
        target_link_libraries(${name} PUBLIC ${L_PUBLIC_LIBS} PRIVATE ${L_PRIVATE_LIBS})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${root})
        target_link_libraries(${name} INTERFACE ${L_PUBLIC_LIBS})
    endif()
endfunction()

# tessarc_include_tree(NAME MODULE header...)
# Makes build/include/NAME/MODULE/ hold exactly the given headers of the current folder, as
# symbolic links (a one-line forwarding header where links cannot be made). Made anew on every
# configure, so a header moved elsewhere leaves nothing behind.
function(tessarc_include_tree name module)
    set(dir ${CMAKE_BINARY_DIR}/include/${name}/${module})
    file(REMOVE_RECURSE ${CMAKE_BINARY_DIR}/include/${name})
    file(MAKE_DIRECTORY ${dir})
    foreach(header IN LISTS ARGN)
        set(source ${CMAKE_CURRENT_SOURCE_DIR}/${header})
        file(CREATE_LINK ${source} ${dir}/${header} RESULT failed SYMBOLIC)
        if(failed)
            file(WRITE ${dir}/${header} "#include \"${source}\"\n")
        endif()
    endforeach()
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
