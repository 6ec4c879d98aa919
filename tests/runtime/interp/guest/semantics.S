# Instruction semantics: reads its inputs from IN, runs every instruction group
# once and writes one result word per case to OUT in a fixed order (the test
# computes the same values on the host). Calls a translated function at
# 0x80010000 (v0 = a0 + a1) through the interpreter's call hand-over.
    .set noreorder
    .set noat

    .equ IN, 0x80180000
    .equ OUT, 0x80181000

    .set OFF, 0
    .macro save r
    sw      \r, OFF($s7)
    .set OFF, OFF + 4
    .endm

    .text
    .globl main
    .ent main
main:
    addiu   $sp, $sp, -32
    sw      $ra, 28($sp)
    li      $s7, OUT
    li      $t9, IN
    lw      $s0, 0($t9)
    lw      $s1, 4($t9)
    lw      $s2, 8($t9)
    lw      $s3, 12($t9)
    lw      $s4, 16($t9)
    lw      $s5, 20($t9)
    lw      $s6, 24($t9)

    # ALU, register and immediate forms.
    addu    $t0, $s0, $s1
    save    $t0                     # 0
    subu    $t0, $s0, $s1
    save    $t0                     # 1
    and     $t0, $s0, $s1
    save    $t0                     # 2
    or      $t0, $s0, $s1
    save    $t0                     # 3
    xor     $t0, $s0, $s1
    save    $t0                     # 4
    nor     $t0, $s0, $s1
    save    $t0                     # 5
    slt     $t0, $s1, $s0
    save    $t0                     # 6
    sltu    $t0, $s1, $s0
    save    $t0                     # 7
    addiu   $t0, $s0, -100
    save    $t0                     # 8
    slti    $t0, $s5, -6
    save    $t0                     # 9
    sltiu   $t0, $s0, -1
    save    $t0                     # 10
    andi    $t0, $s1, 0xF0F0
    save    $t0                     # 11
    ori     $t0, $s0, 0x8001
    save    $t0                     # 12
    xori    $t0, $s1, 0xFFFF
    save    $t0                     # 13
    lui     $t0, 0xABCD
    save    $t0                     # 14

    # Shifts.
    sll     $t0, $s1, 3
    save    $t0                     # 15
    srl     $t0, $s1, 7
    save    $t0                     # 16
    sra     $t0, $s1, 9
    save    $t0                     # 17
    sllv    $t0, $s0, $s2
    save    $t0                     # 18
    srlv    $t0, $s1, $s2
    save    $t0                     # 19
    srav    $t0, $s1, $s2
    save    $t0                     # 20

    # ADD, ADDI and SUB wrap without a trap.
    add     $t0, $s3, $s6
    save    $t0                     # 21
    addi    $t0, $s3, 1
    save    $t0                     # 22
    sub     $t0, $s4, $s6
    save    $t0                     # 23

    # Multiply and divide.
    mult    $s0, $s1
    mfhi    $t0
    save    $t0                     # 24
    mflo    $t0
    save    $t0                     # 25
    multu   $s0, $s1
    mfhi    $t0
    save    $t0                     # 26
    mflo    $t0
    save    $t0                     # 27
    div     $zero, $s1, $s2
    mfhi    $t0
    save    $t0                     # 28
    mflo    $t0
    save    $t0                     # 29
    divu    $zero, $s1, $s2
    mfhi    $t0
    save    $t0                     # 30
    mflo    $t0
    save    $t0                     # 31
    div     $zero, $s5, $zero
    mfhi    $t0
    save    $t0                     # 32
    mflo    $t0
    save    $t0                     # 33
    divu    $zero, $s0, $zero
    mfhi    $t0
    save    $t0                     # 34
    mflo    $t0
    save    $t0                     # 35
    li      $t1, -1
    div     $zero, $s4, $t1
    mfhi    $t0
    save    $t0                     # 36
    mflo    $t0
    save    $t0                     # 37
    mthi    $s0
    mtlo    $s1
    mfhi    $t0
    save    $t0                     # 38
    mflo    $t0
    save    $t0                     # 39

    # Branches: the delay slot always runs.
    li      $t0, 0
    beq     $s0, $s0, 1f
    addiu   $t0, $t0, 5
    addiu   $t0, $t0, 100
1:  save    $t0                     # 40
    li      $t0, 0
    bne     $s0, $s0, 2f
    addiu   $t0, $t0, 7
    addiu   $t0, $t0, 1
2:  save    $t0                     # 41
    li      $t0, 0
    blez    $s5, 3f
    addiu   $t0, $t0, 1
    addiu   $t0, $t0, 10
3:  save    $t0                     # 42
    li      $t0, 0
    bgtz    $s5, 4f
    addiu   $t0, $t0, 1
    addiu   $t0, $t0, 10
4:  save    $t0                     # 43
    li      $t0, 0
    bltz    $s5, 5f
    addiu   $t0, $t0, 1
    addiu   $t0, $t0, 10
5:  save    $t0                     # 44
    li      $t0, 0
    bgez    $s5, 6f
    addiu   $t0, $t0, 1
    addiu   $t0, $t0, 10
6:  save    $t0                     # 45
    bgezal  $zero, 7f
    nop
7:  la      $t0, 7b
    subu    $t1, $ra, $t0
    save    $t1                     # 46
    bltzal  $zero, 8f
    nop
8:  la      $t0, 8b
    subu    $t1, $ra, $t0
    save    $t1                     # 47

    # Outside kernel RAM a loaded value is visible to the next instruction.
    lw      $t0, 0($t9)
    addu    $t1, $t0, $zero
    save    $t1                     # 48

    # Byte and halfword loads from the byte buffer at IN + 32.
    addiu   $t2, $t9, 32
    lb      $t0, 0($t2)
    save    $t0                     # 49
    lbu     $t0, 0($t2)
    save    $t0                     # 50
    lh      $t0, 2($t2)
    save    $t0                     # 51
    lhu     $t0, 2($t2)
    save    $t0                     # 52

    # Unaligned words through LWL/LWR, and the merges alone.
    lwl     $t0, 4($t2)
    lwr     $t0, 1($t2)
    save    $t0                     # 53
    lwl     $t0, 5($t2)
    lwr     $t0, 2($t2)
    save    $t0                     # 54
    lwl     $t0, 6($t2)
    lwr     $t0, 3($t2)
    save    $t0                     # 55
    li      $t0, 0x11223344
    lwl     $t0, 1($t2)
    save    $t0                     # 56
    li      $t0, 0x11223344
    lwr     $t0, 2($t2)
    save    $t0                     # 57
    lw      $t0, 0($t9)
    lwl     $t0, 1($t2)
    save    $t0                     # 58

    # SWL/SWR and byte/halfword stores into the buffer at IN + 64.
    addiu   $t3, $t9, 64
    swl     $s0, 1($t3)
    swr     $s0, 5($t3)
    swl     $s1, 10($t3)
    swr     $s1, 11($t3)
    sb      $s1, 12($t3)
    sh      $s0, 14($t3)
    lw      $t0, 0($t3)
    save    $t0                     # 59
    lw      $t0, 4($t3)
    save    $t0                     # 60
    lw      $t0, 8($t3)
    save    $t0                     # 61
    lw      $t0, 12($t3)
    save    $t0                     # 62

    # SYSCALL: the critical sections.
    li      $t0, 0x401
    mtc0    $t0, $12
    li      $a0, 1
    syscall
    save    $v0                     # 63
    mfc0    $t0, $12
    nop
    save    $t0                     # 64
    li      $a0, 2
    syscall
    mfc0    $t0, $12
    nop
    save    $t0                     # 65
    mtc0    $zero, $12

    # COP0 moves: EPC holds any value; Cause takes bits 8-9 only.
    li      $t0, 0x12345670
    mtc0    $t0, $14
    mfc0    $t1, $14
    nop
    save    $t1                     # 66
    li      $t0, -1
    mtc0    $t0, $13
    mfc0    $t1, $13
    nop
    save    $t1                     # 67
    mtc0    $zero, $13

    # RFE pops the interrupt-enable/mode stack.
    li      $t0, 0x3C
    mtc0    $t0, $12
    rfe
    mfc0    $t1, $12
    nop
    save    $t1                     # 68
    mtc0    $zero, $12

    # JALR to a function in the same (interpreted) RAM.
    la      $t0, localfn
    move    $a0, $s6
    jalr    $t0
    nop
    save    $v0                     # 69

    # JAL to translated game code and back.
    move    $a0, $s0
    move    $a1, $s6
    jal     0x80010000
    nop
    save    $v0                     # 70
    save    $sp                     # 71

    lw      $ra, 28($sp)
    li      $v0, 0x600D
    jr      $ra
    addiu   $sp, $sp, 32
    .end main

    .ent localfn
localfn:
    sll     $v0, $a0, 1
    jr      $ra
    addiu   $v0, $v0, 1
    .end localfn
