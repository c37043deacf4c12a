# Installation as Linux libraries are installed, and a Debian package of it
# (lib below is CMAKE_INSTALL_LIBDIR: lib/<multiarch triplet> on a multiarch
# system, cmake/ZenkaInstallDirs.cmake):
#   lib/libzenkatrade.so, lib/libzenkaquote.so   versioned, with a SONAME
#   include/zenka/*.h                            the public interface
#   bin/zenka, bin/kvexsim                       the client and the simulator
#   lib/cmake/zenka/                             find_package(zenka): zenka::trade, zenka::quote
#   lib/pkgconfig/zenka-trade.pc, zenka-quote.pc
# `cpack -G DEB` in the build folder builds the package.
include(GNUInstallDirs)  # after cmake/ZenkaInstallDirs.cmake, which sets LIBDIR
include(CMakePackageConfigHelpers)

set(ZENKA_VERSION ${PROJECT_VERSION})
set(ZENKA_SOVERSION ${PROJECT_VERSION_MAJOR})

set_target_properties(zenkatrade PROPERTIES VERSION ${ZENKA_VERSION} SOVERSION ${ZENKA_SOVERSION}
                      EXPORT_NAME trade)
set_target_properties(zenkaquote PROPERTIES VERSION ${ZENKA_VERSION} SOVERSION ${ZENKA_SOVERSION}
                      EXPORT_NAME quote)

# The installed programs find the installed libraries beside them.
file(RELATIVE_PATH ZENKA_BIN_TO_LIB
     ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
set(ZENKA_PROGRAM_RPATH "$ORIGIN/${ZENKA_BIN_TO_LIB}")

install(TARGETS zenkatrade zenkaquote EXPORT zenkaTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zenka)

set(ZENKA_PUBLIC_HEADERS
  ${PROJECT_SOURCE_DIR}/include/ZenkaOrvuExtensions.h
  ${PROJECT_SOURCE_DIR}/include/ZenkaOrvuFields.h
  ${PROJECT_SOURCE_DIR}/include/ZenkaOrvuMdApi.h
  ${PROJECT_SOURCE_DIR}/include/ZenkaOrvuTraderApi.h)
install(FILES ${ZENKA_PUBLIC_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zenka)

if(TARGET zenka)
  set_target_properties(zenka PROPERTIES INSTALL_RPATH "${ZENKA_PROGRAM_RPATH}")
  install(TARGETS zenka RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET kvexsim)
  # The simulator's own library is private to it: installed beside the
  # program's libraries directory, not as a library for applications.
  set_target_properties(kvexsim PROPERTIES INSTALL_RPATH "${ZENKA_PROGRAM_RPATH}/zenka")
  set_target_properties(kvexsimcore PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS kvexsim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(TARGETS kvexsimcore LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/zenka)
endif()

# CMake package.
set(ZENKA_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/zenka)
install(EXPORT zenkaTargets NAMESPACE zenka:: DESTINATION ${ZENKA_CMAKE_DIR}
       )
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/zenkaConfig.cmake.in
                              ${CMAKE_CURRENT_BINARY_DIR}/zenkaConfig.cmake
                              INSTALL_DESTINATION ${ZENKA_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/zenkaConfigVersion.cmake
                                 VERSION ${ZENKA_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/zenkaConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/zenkaConfigVersion.cmake
        DESTINATION ${ZENKA_CMAKE_DIR})

# pkg-config, relocatable: the prefix is found from the file's own place.
file(RELATIVE_PATH ZENKA_PC_TO_PREFIX
     ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" ZENKA_PC_TO_PREFIX "${ZENKA_PC_TO_PREFIX}")
foreach(part trade quote)
  set(ZENKA_PC_LIBRARY zenka${part})
  if(part STREQUAL "trade")
    set(ZENKA_PC_DESCRIPTION "zenka trading library (CZenkaOrvuTraderApi)")
  else()
    set(ZENKA_PC_DESCRIPTION "zenka market-data library (CZenkaOrvuMdApi)")
  endif()
  configure_file(${CMAKE_CURRENT_LIST_DIR}/zenka.pc.in
                 ${CMAKE_CURRENT_BINARY_DIR}/zenka-${part}.pc @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/zenka-${part}.pc
          DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()

# Debian package: everything in one package, its library dependencies found
# by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME zenka)
set(CPACK_PACKAGE_VERSION ${ZENKA_VERSION})
set(CPACK_PACKAGE_CONTACT "zenka developers <zenka@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Futures trading connectivity: trading and market-data libraries, zenka client, kvexsim")
set(CPACK_PACKAGE_INSTALL_DIRECTORY zenka)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A shlibs file for packages built against it, and the ldconfig trigger.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The package carries stripped programs and libraries. A build with debug
# information (RelWithDebInfo, Debug) keeps it in a separate package,
# zenka-dbgsym_<version>_<arch>.ddeb, found by the files' build ids.
# (CPack's split strips the files itself, so they are stripped beforehand only
# when there is nothing to split off.)
if(CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Debug)$")
  set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
else()
  set(CPACK_STRIP_FILES ON)
endif()
if(CMAKE_BUILD_TYPE AND NOT CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  message(STATUS "zenka: this ${CMAKE_BUILD_TYPE} build is not optimised; "
                 "build the Debian package from a Release or RelWithDebInfo build")
endif()
include(CPack)
