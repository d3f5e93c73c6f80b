qz_test(model.document SOURCES test_document.cpp DEPS qz_model qz_testsupport_core)
qz_test(model.members SOURCES test_members.cpp test_node_header.cpp test_screen_page.cpp DEPS qz_model_core qz_testsupport_core)
qz_test(model.forms GUI SOURCES test_forms.cpp DEPS qz_model qz_testsupport_gui)
qz_test(model.type_pictures GUI SOURCES test_type_pictures.cpp DEPS qz_model qz_testsupport_gui qz_testsupport_model)
