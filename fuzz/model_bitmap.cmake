# The image half of the bitmap code needs only the image classes.
find_package(Qt6 REQUIRED COMPONENTS Gui)
qz_fuzz(model_bitmap DEPS qz_model_core Qt6::Gui)
target_sources(fuzz_model_bitmap PRIVATE ${PROJECT_SOURCE_DIR}/model/ui/BitmapImage.cpp)
