# What every registered screen and resource kind must do, over the registry.
qz_test(model.kind_contract SOURCES test_kind_contract.cpp DEPS qz_model_core qz_testsupport_model)
