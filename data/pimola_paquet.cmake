# The Debian package, made by `cpack -G DEB` in the build folder from the
# install rules beside this file: pimola_<version>_<arch>.deb, which a school
# installs with `apt install ./pimola_1.0.0_amd64.deb`. cpack first builds
# everything the build folder builds: a packaging build is configured with
# -DPIMOLA_TESTS=OFF, so that this is the game alone.
#
# Its dependencies are read from the shared libraries the program links
# (dpkg-shlibdeps, from dpkg-dev; CPack also needs the `file` command). The
# icon cache and the desktop database are refreshed by Debian's own triggers
# on share/icons and share/applications, so the package has no maintainer
# scripts, and removing it removes every file it installed.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pimola)
set(CPACK_PACKAGE_VENDOR Kavrel)
set(CPACK_PACKAGE_CONTACT "Kavrel <contact@kavrel.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL https://www.kavrel.org)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "learn to tell left from right (game for pupils aged 5 to 8)")
set(CPACK_PACKAGE_DESCRIPTION [[
Pimola is a small game for young pupils that trains telling left from right.
Each series has ten exercises: two pictures of hands, or two drawn objects,
and a question asking for the left or the right one. Every answer gets
instant feedback in words, colour and sound, and a running score leads to an
end screen with a replay button.

Four levels decide whether both hands show the same face and whether they
may be tilted. Teachers and parents can choose their own folder of hand
pictures, and the game speaks eight languages.]])

# Installed under /usr whatever CMAKE_INSTALL_PREFIX a developer uses.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Kavrel <contact@kavrel.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

# `make package_source` would otherwise pack build folders and git's store.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/" "/\\\\.cache/")

include(CPack)
