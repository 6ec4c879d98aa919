/* Lays a guest test program out as one loadable image: start-up code first,
   then code, read-only data, data and the zeroed area. The text address comes
   from the symbol __guest_text_address (set by the build), else 0x80100000. */
OUTPUT_FORMAT("elf32-tradlittlemips")
OUTPUT_ARCH(mips)
ENTRY(_start)

PHDRS
{
  image PT_LOAD FLAGS(7);
}

SECTIONS
{
  . = DEFINED(__guest_text_address) ? __guest_text_address : 0x80100000;
  .text : {
    KEEP(*(.text.start))
    *(.text .text.*)
  } :image
  .rodata : { *(.rodata .rodata.*) } :image
  .data : { *(.data .data.*) } :image
  . = ALIGN(16);
  _gp = . + 0x7FF0;
  .sdata : { *(.sdata .sdata.*) } :image
  . = ALIGN(4);
  __bss_start = .;
  .sbss (NOLOAD) : { *(.sbss .sbss.* .scommon) } :image
  .bss (NOLOAD) : { *(.bss .bss.* COMMON) } :image
  . = ALIGN(4);
  __bss_end = .;
  _end = .;

  /DISCARD/ : {
    *(.MIPS.abiflags) *(.reginfo) *(.comment) *(.pdr) *(.gnu.attributes)
    *(.note .note.*) *(.eh_frame .eh_frame_hdr) *(.mdebug.*)
  }
}
