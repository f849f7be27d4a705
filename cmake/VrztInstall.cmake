# Installing: the programs, the demonstration data they find beside them (../share/vrzt/demo),
# a desktop entry with an icon for each window program, and a Debian package of it all
# (cpack -G DEB in the build folder).
include(GNUInstallDirs)

install(TARGETS vrzt-demo vrzt-modeler vrzt-sql vrzt-report RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# What the build writes into its demo folder, without the build's own files.
set(VRZT_DEMO_BUILT ${PROJECT_BINARY_DIR}/demo)
set(VRZT_DEMO_DEST ${CMAKE_INSTALL_DATADIR}/vrzt/demo)
install(FILES
    ${VRZT_DEMO_BUILT}/aliases.ini
    ${VRZT_DEMO_BUILT}/sample.db
    ${VRZT_DEMO_BUILT}/sample-pg.sql
    ${VRZT_DEMO_BUILT}/ORDERFRM.DOC
    ${VRZT_DEMO_BUILT}/cool.avi
    ${VRZT_DEMO_BUILT}/simple1.DML
    ${VRZT_DEMO_BUILT}/simple1.QRY
    ${VRZT_DEMO_BUILT}/BigOne1Tbl.DML
    ${VRZT_DEMO_BUILT}/simple2.qry
    ${VRZT_DEMO_BUILT}/Mining1.QRY
    # The storage demo's empty tables, copied into the user's folder at the first start.
    ${VRZT_DEMO_BUILT}/VRZTMODELS.db
    ${VRZT_DEMO_BUILT}/VRZTMODELS.mb
    ${VRZT_DEMO_BUILT}/VRZTUserStorage.db
    ${VRZT_DEMO_BUILT}/VRZTUserStorage.mb
    DESTINATION ${VRZT_DEMO_DEST})
install(DIRECTORY ${VRZT_DEMO_BUILT}/DBDEMOS ${VRZT_DEMO_BUILT}/profiles
    DESTINATION ${VRZT_DEMO_DEST})
# The animation control's standard clips, which it looks for in ../share/vrzt/clips.
install(DIRECTORY ${VRZT_DEMO_BUILT}/clips DESTINATION ${CMAKE_INSTALL_DATADIR}/vrzt)

foreach(program vrzt-demo vrzt-modeler)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/${program}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/${program}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/vrzt.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME vrzt)
set(CPACK_PACKAGE_VENDOR "VRZT")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Visual SQL query builder with report and export wizards, and its demonstration")
set(CPACK_PACKAGE_CONTACT "VRZT maintainers <maintainers@vrzt.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION database)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so the library scan cannot see them: ODBC aliases go through Qt's ODBC
# driver, the spreadsheet destination through LibreOffice Calc and its Python bridge.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libqt6sql6-odbc, libreoffice-calc-nogui, python3-uno")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A visual SQL query builder: data-model diagrams of tables and joins, a query grid,\n SQL generation for SQLite, PostgreSQL and dBase/Paradox table files, and a\n demonstration program with sample data.")
include(CPack)
