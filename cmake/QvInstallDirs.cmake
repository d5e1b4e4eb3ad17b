# Where `cmake --install` puts things (freedesktop places under the prefix):
#   bin/                        the command-line tools, and QVcontrol as a link into the player folder
#   <libdir>/quorvista/         Quorvista.wlx, QVcontrol and the language file, side by side: the
#                               launcher loads the library from its own folder, and the library
#                               starts the launcher from its own
#   share/applications/         the stand-alone player's desktop entry
#   share/icons/hicolor/        its icon
#   share/thumbnailers/         the thumbnailer entry
#   share/doc/quorvista/        the documentation
include(GNUInstallDirs)
set(QV_INSTALL_PLUGINDIR ${CMAKE_INSTALL_LIBDIR}/quorvista)
# The tools find the player's settings through the plug-in's folder, seen from their own.
file(RELATIVE_PATH QV_PLUGIN_FROM_BIN /${CMAKE_INSTALL_BINDIR} /${QV_INSTALL_PLUGINDIR})
