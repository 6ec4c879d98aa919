# int asm_add3(int a, int b, int c): a + b + c.
    .set noreorder
    .text
    .globl asm_add3
    .ent asm_add3
asm_add3:
    addu    $v0, $a0, $a1
    jr      $ra
    addu    $v0, $v0, $a2
    .end asm_add3
