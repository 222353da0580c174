# The two series files of the data root, generated from data/sources by tools/gendata and never
# kept in git: moon/nutation.dat and planets/earth.dat.
add_executable(tessarc_gendata ${CMAKE_SOURCE_DIR}/tools/gendata/gendata.cpp)
target_link_libraries(tessarc_gendata PRIVATE tessarc_astro)
set_target_properties(tessarc_gendata PROPERTIES AUTOMOC OFF)
# Kept out of bin/, which is the shipped data root.
set_target_properties(tessarc_gendata PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

set(TESSARC_SERIES_FILES ${TESSARC_BIN_DIR}/moon/nutation.dat ${TESSARC_BIN_DIR}/planets/earth.dat)
add_custom_command(
    OUTPUT ${TESSARC_SERIES_FILES}
    COMMAND tessarc_gendata ${CMAKE_CURRENT_SOURCE_DIR}/sources ${TESSARC_BIN_DIR}
    DEPENDS tessarc_gendata
            ${CMAKE_CURRENT_SOURCE_DIR}/sources/nutation-1980-63-terms.csv
            ${CMAKE_CURRENT_SOURCE_DIR}/sources/VSOP87A.ear
    COMMENT "Generating the nutation and Earth series files"
    VERBATIM)
add_custom_target(tessarc_series_data ALL DEPENDS ${TESSARC_SERIES_FILES})

install(FILES ${TESSARC_BIN_DIR}/moon/nutation.dat DESTINATION ${TESSARC_INSTALL_APPDIR}/moon)
install(FILES ${TESSARC_BIN_DIR}/planets/earth.dat DESTINATION ${TESSARC_INSTALL_APPDIR}/planets)
