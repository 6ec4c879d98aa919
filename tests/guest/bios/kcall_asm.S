# kernel_call(a0, a1, a2, a3, vector << 8 | number): t1 = the number, then a
# tail jump to the vector, so that the kernel routine returns straight to the
# C caller. probe: records t0, t1, t2, t3 and ra as it finds them and returns
# 0x600D.
    .set noreorder
    .set noat
    .text
    .globl kernel_call
    .ent kernel_call
kernel_call:
    lw      $t3, 16($sp)
    nop
    andi    $t1, $t3, 0xFF
    srl     $t2, $t3, 8
    jr      $t2
    nop
    .end kernel_call

    .globl probe
    .ent probe
probe:
    la      $v1, probe_seen
    sw      $t0, 0($v1)
    sw      $t1, 4($v1)
    sw      $t2, 8($v1)
    sw      $t3, 12($v1)
    sw      $ra, 16($v1)
    jr      $ra
    li      $v0, 0x600D
    .end probe

    .data
    .globl probe_seen
probe_seen:
    .word 0, 0, 0, 0, 0
