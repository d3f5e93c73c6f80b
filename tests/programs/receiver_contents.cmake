# The Receiver links neither the designer nor the Publisher: none of their
# code may reach the learner's program through a shared library of the stage.
set(designer_classes BaseFrm QFileFrm FoundFrm ConfigFrm DesignerList ConfigExchange
    InstanceStep UntitledCounter DesignerLayout ResizeSteps DragSource ReferenceCheck)
list(TRANSFORM designer_classes PREPEND "--class;")
add_test(NAME programs.receiver_contents
  COMMAND ${PROJECT_SOURCE_DIR}/tools/check-program-excludes.sh $<TARGET_FILE:receiver>
          ${designer_classes}
          $<TARGET_FILE:qz_designer_core> $<TARGET_FILE:qz_designer>
          $<TARGET_FILE:qz_publisher_core> $<TARGET_FILE:qz_publisher>)
