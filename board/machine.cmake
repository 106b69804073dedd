# The images that the emulator runs, in machine/.

set(MACHINE ${CMAKE_BINARY_DIR}/machine)
set(FFS_TOOL ${CMAKE_SOURCE_DIR}/tools/ffs.py)
file(MAKE_DIRECTORY ${MACHINE})

glob_sources(sources board/boot_manager)
add_image(BootManager SOURCES ${sources} board/flash/board_flash.cc
          app/files/files.cc app/files/volumes.cc)

set(stock_firmware /usr/share/OVMF/OVMF_CODE_4M.fd)
run_tool(repack OUTPUT ${MACHINE}/code.fd
         ARGS ${stock_firmware} ${CMAKE_BINARY_DIR}/BootManager.efi ${MACHINE}/code.fd
         DEPENDS ${stock_firmware} ${CMAKE_BINARY_DIR}/BootManager.efi ${FFS_TOOL})

# The volume depends on every path that its list names.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS board/volume.txt)
file(STRINGS board/volume.txt lines REGEX "^[^#]")
string(REGEX MATCHALL "(:|include )[^ ;]+" contents "${lines}")
list(TRANSFORM contents REPLACE "^(:|include )" ${CMAKE_BINARY_DIR}/)
run_tool(volume OUTPUT ${MACHINE}/volume.fv
         ARGS board/volume.txt ${CMAKE_BINARY_DIR} ${MACHINE}/volume.fv
         DEPENDS ${CMAKE_SOURCE_DIR}/board/volume.txt ${contents} ${FFS_TOOL})

add_custom_command(
  OUTPUT ${MACHINE}/grub.efi
  COMMAND grub-mkstandalone -O x86_64-efi -o ${MACHINE}/grub.efi --fonts= --locales= --themes=
          "--install-modules=normal efifwsetup reboot halt"
          boot/grub/grub.cfg=${CMAKE_SOURCE_DIR}/board/grub.cfg
  DEPENDS board/grub.cfg
  VERBATIM)
run_tool(disks OUTPUT ${MACHINE}/disk.img
         ARGS disk ${MACHINE}/disk.img /EFI/BOOT/BOOTX64.EFI=${MACHINE}/grub.efi
         DEPENDS ${MACHINE}/grub.efi)

# The stick holds the next version, so that there is an update to try.
run_tool(update_image OUTPUT ${MACHINE}/update.cap
         ARGS ${MACHINE}/update.cap --build ${CMAKE_BINARY_DIR}
         DEPENDS ${MACHINE}/volume.fv ${CMAKE_BINARY_DIR}/FlashDriver.efi ${FFS_TOOL})
run_tool(disks OUTPUT ${MACHINE}/usb.img
         ARGS stick ${MACHINE}/usb.img /Firmware/Update.CAP=${MACHINE}/update.cap
         DEPENDS ${MACHINE}/update.cap)

add_custom_target(machine_images ALL DEPENDS ${MACHINE}/code.fd ${MACHINE}/volume.fv
                  ${MACHINE}/disk.img ${MACHINE}/usb.img)
