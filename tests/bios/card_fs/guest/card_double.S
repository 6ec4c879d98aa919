# Entry of the card-request double as the B0 table names it: the call number
# (t1) becomes the fourth argument of the C double.
    .set noreorder
    .text
    .globl card_double
    .ent card_double
card_double:
    j       card_double_c
    move    $a3, $t1
    .end card_double
