# SPDX-License-Identifier: GPL-3.0-or-later
# "cpack -G DEB" in the build folder: a Debian package of what
# "cmake --install" puts under /usr, with the run-time libraries found by
# dpkg-shlibdeps, the programs stripped, the copyright and changelog under
# /usr/share/doc/kardomel/ and maintainer scripts that update the MIME and
# desktop databases. scripts/package.sh builds one from a release build.
set(KARDOMEL_PACKAGE_MAINTAINER "Kardomel developers <kardomel@users.noreply.github.com>"
    CACHE STRING "Maintainer named in the Debian package and its changelog")
set(KARDOMEL_HOMEPAGE "https://github.com/kardomel/kardomel")

# What every package needs under /usr/share/doc/<package>/: the copyright
# (machine-readable) and the changelog, compressed without name or time.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/kardomel)
configure_file(${PROJECT_SOURCE_DIR}/data/debian/changelog.in
               ${PROJECT_BINARY_DIR}/package/changelog @ONLY)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/package/changelog.gz
  COMMAND gzip -9n -c ${PROJECT_BINARY_DIR}/package/changelog > ${PROJECT_BINARY_DIR}/package/changelog.gz
  DEPENDS ${PROJECT_BINARY_DIR}/package/changelog
  COMMENT "Compressing the changelog")
add_custom_target(package_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/package/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/data/debian/copyright ${PROJECT_BINARY_DIR}/package/changelog.gz
        DESTINATION ${doc_dir})

set(CPACK_PACKAGE_NAME kardomel)
set(CPACK_PACKAGE_VENDOR "The Kardomel developers")
set(CPACK_PACKAGE_CONTACT "${KARDOMEL_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KARDOMEL_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KARDOMEL_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# xdg-email hands the parts to the mail client, xdg-open shows help pages.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "split large files into parts and join them again")
# The summary above is the synopsis; this is the text under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Kardomel cuts one large file into numbered part files of a chosen size or
count, for e-mail attachments, removable drives or discs, and glues such
parts back into the file, byte for byte. A descriptor file and a rejoin
script for machines without Kardomel can be written beside the parts.
The parts can be packed into a ZIP archive first, also as a self-extracting
archive for Windows, and sent one message per part through the desktop's
mail client. Descriptor files open with the program, and the file managers
Thunar, Dolphin, Nemo and Caja offer it for any file. The command-line tool
kardomel-cli does the same from scripts.")
set(maintainer_scripts ${PROJECT_SOURCE_DIR}/data/debian/postinst ${PROJECT_SOURCE_DIR}/data/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${maintainer_scripts})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
