qz_fuzz(model_readin DEPS qz_model_core)
qz_fuzz(model_how DEPS qz_model_core)
qz_fuzz(model_task DEPS qz_model_core)
qz_fuzz(model_automation_messages DEPS qz_model_core)
