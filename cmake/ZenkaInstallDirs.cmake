# Install directories, fixed before any part of the tree asks for them. On a
# multiarch system (Debian and its derivatives) the libraries go to
# lib/<multiarch triplet>, where the distribution's own packages put them and
# where the dynamic loader, pkg-config and find_package look, whatever the
# prefix; a CMAKE_INSTALL_LIBDIR given on the command line wins.
if(NOT DEFINED CMAKE_INSTALL_LIBDIR AND CMAKE_LIBRARY_ARCHITECTURE AND EXISTS /etc/debian_version)
  set(CMAKE_INSTALL_LIBDIR "lib/${CMAKE_LIBRARY_ARCHITECTURE}" CACHE PATH
      "Object code libraries (lib/<multiarch triplet>)")
endif()
include(GNUInstallDirs)
