qz_fuzz(model_transfer DEPS qz_model_core)
