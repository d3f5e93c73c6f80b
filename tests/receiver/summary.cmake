qz_test(receiver.summary SOURCES test_summary.cpp DEPS qz_receiver_core qz_testsupport_core)
qz_test(receiver.summary_pdf GUI SOURCES test_summary_pdf.cpp DEPS qz_receiver_core qz_platform qz_testsupport_gui)
