%PDF-1.4
1 0 obj
<< /Type /Page /MediaBox [0 0 612 792] >>
endobj
%%EOF
