# vector_call5(a0, a1, a2, a3, fifth, vector << 8 | number): t1 = the number,
# then a tail jump to the vector; the routine finds the fifth argument in the
# caller's sp+16 and returns straight to the C caller.
    .set noreorder
    .set noat
    .text
    .globl vector_call5
    .ent vector_call5
vector_call5:
    lw      $t3, 20($sp)
    nop
    andi    $t1, $t3, 0xFF
    srl     $t2, $t3, 8
    jr      $t2
    nop
    .end vector_call5
